// SDL's key codes as ours: the ranges' ends and their neighbours, the aliases, and that every key Input
// tracks is reachable from exactly the SDL keys meant for it.

#include <map>
#include <vector>

#include <SDL2/SDL_keycode.h>

#include <gtest/gtest.h>

#include "engine/input/SdlKeys.h"

namespace Engine {
namespace {

TEST(SdlKeys, RangeEndsTheirNeighboursAndAliasesTranslate)
{
    // SDL key, ours
    const std::pair<int, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},          {SDLK_m, KeyCode::M},          {SDLK_z, KeyCode::Z},
        {SDLK_BACKQUOTE, KeyCode::None} /* just below 'a' */,         {'{', KeyCode::None} /* just above 'z' */,
        {SDLK_0, KeyCode::Alpha0},     {SDLK_9, KeyCode::Alpha9},     {SDLK_COLON, KeyCode::None},
        {SDLK_F1, KeyCode::F1},        {SDLK_F12, KeyCode::F12},      {SDLK_F13, KeyCode::None},
        {SDLK_CAPSLOCK, KeyCode::None} /* just below F1 */,           {SDLK_PRINTSCREEN, KeyCode::None},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape} /* Android's back button */,
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},   {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_KP_5, KeyCode::None},    {SDLK_UNKNOWN, KeyCode::None}, {-1, KeyCode::None},
    };
    for (const auto& [sdl, ours] : cases) EXPECT_EQ(KeyCodeFromSdl(sdl), ours) << "SDL key " << sdl;
}

TEST(SdlKeys, EveryTrackedKeyComesFromOneSdlKeyButTheAliases)
{
    // Every SDL key: the character keys, then the ones named after their scan code.
    std::vector<int> sdlKeys;
    for (int c = 0; c < 128; ++c) sdlKeys.push_back(c);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) sdlKeys.push_back(SDL_SCANCODE_TO_KEYCODE(s));

    std::map<KeyCode, std::vector<int>> sources;
    for (int sdl : sdlKeys)
        if (const KeyCode ours = KeyCodeFromSdl(sdl); ours != KeyCode::None) sources[ours].push_back(sdl);

    for (std::size_t i = 1; i < KeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::size_t expected = key == KeyCode::Return || key == KeyCode::Escape ? 2 : 1;
        EXPECT_EQ(sources[key].size(), expected) << "KeyCode " << i;
    }
}

}  // namespace
}  // namespace Engine
