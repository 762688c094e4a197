#pragma once
// The caption line at the bottom of the screen: the words of whatever is being spoken, shown
// while it plays. Anyone may show a line; a newer line replaces the one showing. The line is
// built in the current scene on first use (a scene change takes it away with the scene) and is
// drawn above the screen fader, so it reads over a black screen.
//
//   Captions::Show("Who is there?", clip->length() + 0.3f); // shows it for that many seconds
//   Captions::Hide();                                        // takes it away now
//
// A long text is shown a sentence or two at a time, each part for its share of the seconds by
// its length, so no caption is more than two lines. Players turn captions off with the stored
// setting "Captions" (1 on, the default; 0 off): Show then shows nothing.
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/ref.h"

namespace nh {
class Text;
class Image;
} // namespace nh

class Captions : public nh::Behaviour {
    NH_COMPONENT(Captions);

public:
    static constexpr const char* PREF_KEY = "Captions";
    // Wider parts are split at sentence ends, then at commas, then at spaces.
    static constexpr size_t MAX_PART = 96;

    static bool Enabled();
    // Stores the choice (the caller saves the settings); turning captions off hides the line.
    static void SetEnabled(bool on);

    static void Show(const std::string& text, float seconds);
    static void Hide();
    // The part of a caption showing now; empty when none shows.
    static std::string Current();
    // The line of this scene, built on first use.
    static Captions* Instance();

    // How Show cuts a text into parts of at most MAX_PART characters where it can.
    static std::vector<std::string> SplitIntoParts(const std::string& text);

    void OnDestroy() override;

private:
    nh::Routine play(std::vector<std::string> parts, float seconds);
    void showPart(const std::string& part);

    nh::Ref<nh::Text> text_;
    nh::Ref<nh::Image> box_;
    std::string current_;
    nh::RoutineHandle playing_;
    static inline nh::Ref<Captions> instance_;

public:
    static void Describe(nh::ComponentInfo<Captions>& c) { c.state("current", &Self::current_); }
};
