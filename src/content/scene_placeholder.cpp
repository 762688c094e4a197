/*
 * On start, logs a non-empty message and schedules the next scene through a delayed invoke, unless
 * autoAdvance is off or nextScene is negative.
 */
#include "content/scene_placeholder.h"

#include "core/log.h"
#include "core/scene_manager.h"

namespace nh::content {

void ScenePlaceholder::Start() {
    if (!message.empty()) log::info(message);
    if (autoAdvance && nextScene >= 0) invoke(&ScenePlaceholder::LoadNext, after);
}

void ScenePlaceholder::LoadNext() {
    SceneManager::LoadScene(nextScene);
}

} // namespace nh::content
