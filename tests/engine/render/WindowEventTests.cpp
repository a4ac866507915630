// The window's translation of platform events: pointers in pixels with y upward, finger indices,
// keys without repeats, focus and quit. Events are pushed into SDL's queue of the offscreen surface.

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/IWindowListener.h"
#include "tests/engine/render/RenderFixture.h"

namespace Engine::Testing {
namespace {

// Keeps what the window reports in one list per kind of event. Order holds within a list, but not
// between pointers, keys and focus changes.
struct Recorder final : IWindowListener {
    std::vector<PointerInput> pointers;
    std::vector<std::pair<KeyCode, bool>> keys;
    std::vector<bool> focus;
    int quits = 0;
    void OnQuitRequested() override { ++quits; }
    void OnFocusChanged(bool focused) override { focus.push_back(focused); }
    void OnPointer(const PointerInput& pointer) override { pointers.push_back(pointer); }
    void OnKey(KeyCode key, bool down) override { keys.emplace_back(key, down); }
};

// Feeds made-up SDL events to the window and collects what it reports. The queue and the window
// are shared by the whole program, so each test polls once first to drop events left from before,
// and must not leave fingers down.
class WindowEvents : public OffscreenRenderTest {
protected:
    // SDL copies the event into its queue, so the address of a parameter is enough and callers may
    // reuse their event.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // `state` is a mask of the buttons held during the move, so it takes SDL_BUTTON_LMASK, not the
    // button number SDL_BUTTON_LEFT.
    void Motion(int x, int y, Uint32 state)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        Push(e);
    }
    // Touch positions are fractions of the window from 0 to 1, with y growing downward, unlike the
    // pixels used for the mouse.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Push(e);
    }
    // Starts with an empty recorder, so the result holds just what was queued since the previous
    // poll.
    Recorder Poll()
    {
        Recorder r;
        SharedWindow().PollEvents(r);
        return r;
    }
};

TEST_F(WindowEvents, MouseIsAPointerWhileTheLeftButtonIsHeldWithYUpward)
{
    Poll();
    Motion(5, 5, 0);  // hovering: no pointer
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Motion(30, 40, SDL_BUTTON_LMASK);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);  // other buttons are not pointers
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    const Recorder r = Poll();
    // Five events went in. The hover and the right button leave no trace, and the count must hold
    // before the entries are indexed.
    ASSERT_EQ(r.pointers.size(), 3u);
    EXPECT_EQ(r.pointers[0].kind, PointerInput::Kind::Down);
    EXPECT_EQ(r.pointers[0].pointerId, Input::MousePointerId);
    // SDL counts y from the top, so 20 becomes 320 - 20 = 300.
    EXPECT_EQ(r.pointers[0].position, glm::vec2(10, Height - 20));
    EXPECT_EQ(r.pointers[1].kind, PointerInput::Kind::Move);
    EXPECT_EQ(r.pointers[1].position, glm::vec2(30, Height - 40));
    EXPECT_EQ(r.pointers[2].kind, PointerInput::Kind::Up);
}

TEST_F(WindowEvents, FingersGetSmallIndicesReusedAfterLifting)
{
    Poll();
    // The ids are arbitrary and far apart, to show that the reported index follows from the free
    // slots and not from the id.
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f);  // never went down: ignored
    Finger(SDL_FINGERDOWN, 77, 1.0f, 0.0f);
    const Recorder r = Poll();
    ASSERT_EQ(r.pointers.size(), 4u);
    EXPECT_EQ(r.pointers[0].pointerId, 0);
    // x is 180 * 0.5 = 90. y is flipped, so 0.25 from the top becomes 320 * 0.75 = 240.
    EXPECT_EQ(r.pointers[0].position, glm::vec2(Width * 0.5f, Height * 0.75f));
    EXPECT_EQ(r.pointers[1].pointerId, 1);
    EXPECT_EQ(r.pointers[1].position, glm::vec2(0, 0));
    EXPECT_EQ(r.pointers[2].kind, PointerInput::Kind::Up);
    // Finger 42 still holds index 1, so the new finger gets 0.
    EXPECT_EQ(r.pointers[3].pointerId, 0) << "the lifted finger's index is free again";
    EXPECT_EQ(r.pointers[3].position, glm::vec2(Width, Height));
    // Lifts the fingers still down and polls so that the shared window sees it. Otherwise their
    // indices would stay taken for later tests.
    Finger(SDL_FINGERUP, 42, 0, 0);
    Finger(SDL_FINGERUP, 77, 0, 0);
    Poll();
}

TEST_F(WindowEvents, KeysTranslateWithoutRepeatsAndFocusAndCloseAreReported)
{
    Poll();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_SPACE, 1);
    Key(SDL_KEYUP, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_CAPSLOCK);  // not tracked
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const Recorder r = Poll();
    // Four key events give two entries: the repeat and Caps Lock are dropped.
    EXPECT_EQ(r.keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Space, true}, {KeyCode::Space, false}}));
    EXPECT_EQ(r.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(r.quits, 1);
}

}  // namespace
}  // namespace Engine::Testing
