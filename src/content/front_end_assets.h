#pragma once
// The surfaces and the rain of the intro and menu scenes: the corner of the house at night seen
// behind the menu, and the girl's room of the intro.
namespace nh::content {

void registerFrontEndAssets();

} // namespace nh::content
