/*
 * Hands scene requests and queries to the current Runtime; nothing is stored here.
 */
#include "core/scene_manager.h"

#include "core/runtime.h"

namespace nh {

void SceneManager::LoadScene(int index) {
    Runtime::current().loadScene(index);
}
int SceneManager::activeSceneIndex() {
    return Runtime::current().sceneIndex();
}

} // namespace nh
