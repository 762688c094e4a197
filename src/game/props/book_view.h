#pragma once
// The readable page of the book on screen: while the book is open it shows the spread the book is
// turned to, the cover while it is closed, and only the turn buttons that can still turn.
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/ui/text.h"
#include "game/props/fixtures.h"

class BookPageView : public nh::Behaviour {
    NH_COMPONENT(BookPageView);

public:
    nh::Ref<Book> book;
    nh::Ref<nh::Text> page;
    std::string cover;
    std::vector<std::string> spreads; // the text of spread 0, then of spread 1
    nh::Ref<nh::GameObject> previous;
    nh::Ref<nh::GameObject> next;

    void Start() override;
    void Update() override;

private:
    void show();
    int shown = -2;

public:
    static void Describe(nh::ComponentInfo<BookPageView>& c) {
        c.NH_FIELD(book)
            .NH_FIELD(page)
            .NH_FIELD(cover)
            .NH_FIELD(spreads)
            .NH_FIELD(previous)
            .NH_FIELD(next)
            .NH_STATE(shown);
    }
};
