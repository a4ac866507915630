/*
 * Turns key and pointer reports, which may arrive at any moment, into readings that stay fixed for
 * a frame. The Feed calls only collect into the pending half of one shared InputState. Update
 * moves that half into the frame half once per frame count, then works out pointers and axes from
 * it, and the queries read nothing but the result. A report is therefore invisible to queries
 * until the next Update that runs.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

using KeySet = std::bitset<KeyCodeCount>;

// The value is kept without the dead zone, which GetAxis applies on reading, so smoothing always
// continues from the true value.
struct AxisState {
    InputAxis settings;
    float value = 0.0f;
    float raw = 0.0f;
};

struct PointerState {
    glm::vec2 position{0.0f};
    bool pressed = false;
};

struct InputState {
    // Fed since the last Update.
    KeySet held;
    // Kept apart from held so that a quick tap isn't lost: a down and an up between two Updates
    // leave held clear, yet both GetKeyDown and GetKeyUp report the key.
    KeySet wentDown;
    KeySet wentUp;
    std::vector<PointerInput> pendingPointers;

    // This frame's readings.
    KeySet frameHeld;
    KeySet frameDown;
    KeySet frameUp;
    std::vector<PointerInput> framePointers;
    // Ordered by pointer id, which gives GetTouch its order. The mouse entry stays after release;
    // a finger's goes at the end of the Update that sees it lifted.
    std::map<int, PointerState> pointers;
    glm::vec2 lastPointerPosition{0.0f};
    bool pointerWentDown = false;
    bool pointerWentUp = false;

    std::unordered_map<std::string, AxisState> axes;
    // Names already logged as unknown, so a query repeated every frame writes one error rather
    // than a stream of them.
    std::set<std::string, std::less<>> reportedAxes;
    std::int64_t updatedFrame = -1;
};

void InstallDefaultAxes(InputState& s);

InputState& State()
{
    // The initializer passes its local state to InstallDefaultAxes, because calling State() again
    // while the static is still being built would be undefined behaviour.
    static InputState state = [] {
        InputState initial;
        InstallDefaultAxes(initial);
        return initial;
    }();
    return state;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

// Guards every bitset access, since test and set throw on an index out of range.
bool Valid(KeyCode key) { return key != KeyCode::None && Index(key) < KeyCodeCount; }

bool Held(const KeySet& keys, KeyCode key) { return Valid(key) && keys.test(Index(key)); }

void InstallDefaultAxes(InputState& s)
{
    s.axes.clear();
    s.axes["Horizontal"].settings = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D};
    s.axes["Vertical"].settings = {KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W};
}

const AxisState* FindAxis(std::string_view name)
{
    InputState& s = State();
    if (auto it = s.axes.find(std::string(name)); it != s.axes.end()) return &it->second;
    if (s.reportedAxes.insert(std::string(name)).second) Log::Error(ContentText("Input axis \"{}\" is not set up", name));
    return nullptr;
}

// Two keys for the same side count once: Left and A together give -1, not -2. Opposite sides
// cancel to 0.
float RawDirection(const InputAxis& axis, const KeySet& held)
{
    const bool negative = Held(held, axis.negative) || Held(held, axis.altNegative);
    const bool positive = Held(held, axis.positive) || Held(held, axis.altPositive);
    return static_cast<float>(positive) - static_cast<float>(negative);
}

IInputFeedListener* s_feedListener = nullptr;

// Queues first, then hands the listener the queued element itself; that reference lasts only until
// pendingPointers next changes.
void FeedPointer(PointerInput::Kind kind, int pointerId, glm::vec2 position)
{
    State().pendingPointers.push_back({kind, pointerId, position});
    if (s_feedListener) s_feedListener->OnPointerFed(State().pendingPointers.back());
}

}  // namespace

bool Input::GetKey(KeyCode key) { return Held(State().frameHeld, key); }
bool Input::GetKeyDown(KeyCode key) { return Held(State().frameDown, key); }
bool Input::GetKeyUp(KeyCode key) { return Held(State().frameUp, key); }

float Input::GetAxis(std::string_view name)
{
    const AxisState* axis = FindAxis(name);
    if (!axis) return 0.0f;
    return std::fabs(axis->value) < axis->settings.dead ? 0.0f : axis->value;
}

float Input::GetAxisRaw(std::string_view name)
{
    const AxisState* axis = FindAxis(name);
    return axis ? axis->raw : 0.0f;
}

// Clears raw as well as value, so both read 0 until the next Update, even with a key of the axis
// already held.
void Input::DefineAxis(const std::string& name, const InputAxis& axis)
{
    AxisState& state = State().axes[name];
    state = {};
    state.settings = axis;
}

glm::vec2 Input::MousePosition() { return State().lastPointerPosition; }

bool Input::GetMouseButton(int button)
{
    if (button != 0) return false;
    const auto& pointers = State().pointers;
    return std::any_of(pointers.begin(), pointers.end(), [](const auto& p) { return p.second.pressed; });
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().pointerWentDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().pointerWentUp; }

int Input::TouchCount()
{
    int count = 0;
    for (const auto& [id, p] : State().pointers) count += id != MousePointerId && p.pressed;
    return count;
}

// Counts pressed fingers in id order. With the mouse (-1) and fingers 2 and 5 pressed, index 1
// skips the mouse, passes 2 and returns finger 5.
Touch Input::GetTouch(int index)
{
    ENGINE_ASSERT(index >= 0 && index < TouchCount(), "GetTouch takes an index below TouchCount()");
    int seen = 0;
    for (const auto& [id, p] : State().pointers) {
        if (id == MousePointerId || !p.pressed) continue;
        if (seen++ == index) return {id, p.position};
    }
    return {};
}

const std::vector<PointerInput>& Input::PointerInputs() { return State().framePointers; }

void Input::FeedKeyDown(KeyCode key)
{
    if (!Valid(key)) return;
    InputState& s = State();
    // Key repeat stops here; otherwise a held key would report GetKeyDown again and the listener
    // would hear it twice.
    if (s.held.test(Index(key))) return;
    s.held.set(Index(key));
    s.wentDown.set(Index(key));
    if (s_feedListener) s_feedListener->OnKeyFed(key, true);
}

void Input::FeedKeyUp(KeyCode key)
{
    if (!Valid(key)) return;
    InputState& s = State();
    // An up without a known down, such as one arriving after Reset, leaves no trace.
    if (!s.held.test(Index(key))) return;
    s.held.reset(Index(key));
    s.wentUp.set(Index(key));
    if (s_feedListener) s_feedListener->OnKeyFed(key, false);
}

void Input::FeedPointerDown(int pointerId, glm::vec2 position) { FeedPointer(PointerInput::Kind::Down, pointerId, position); }
void Input::FeedPointerMove(int pointerId, glm::vec2 position) { FeedPointer(PointerInput::Kind::Move, pointerId, position); }
void Input::FeedPointerUp(int pointerId, glm::vec2 position) { FeedPointer(PointerInput::Kind::Up, pointerId, position); }

void Input::SetFeedListener(IInputFeedListener* listener) { s_feedListener = listener; }
IInputFeedListener* Input::FeedListener() { return s_feedListener; }

void Input::Update()
{
    InputState& s = State();
    // A second pass in the same frame would overwrite frameDown and frameUp with the emptied sets
    // and advance the axes twice.
    if (s.updatedFrame == Time::FrameCount()) return;
    s.updatedFrame = Time::FrameCount();

    s.frameHeld = s.held;
    s.frameDown = s.wentDown;
    s.frameUp = s.wentUp;
    s.wentDown.reset();
    s.wentUp.reset();

    s.framePointers = std::move(s.pendingPointers);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    s.pendingPointers.clear();
    s.pointerWentDown = false;
    s.pointerWentUp = false;
    // Applied in arrival order: a Down followed by an Up in one batch ends unpressed at the Up
    // position, with both edge flags set.
    for (const PointerInput& in : s.framePointers) {
        PointerState& p = s.pointers[in.pointerId];
        p.position = in.position;
        s.lastPointerPosition = in.position;
        if (in.kind == PointerInput::Kind::Down) {
            p.pressed = true;
            s.pointerWentDown = true;
        } else if (in.kind == PointerInput::Kind::Up) {
            p.pressed = false;
            s.pointerWentUp = true;
        }
    }
    // Runs after the loop, so only the final state counts. It also drops fingers that reported a
    // Move without ever going down.
    std::erase_if(s.pointers, [](const auto& p) { return p.first != MousePointerId && !p.second.pressed; });

    const float seconds = Time::UnscaledDeltaTime();
    // Axes look at frameHeld alone, so a tap that began and ended between two Updates doesn't move
    // them.
    for (auto& [_, axis] : s.axes) {
        axis.raw = RawDirection(axis.settings, s.frameHeld);
        axis.value = axis.settings.Advance(axis.value, axis.raw, seconds);
    }
}

void Input::Reset()
{
    InputState& s = State();
    // This also returns updatedFrame to -1, so Update can run again within the current frame.
    s = InputState{};
    InstallDefaultAxes(s);
}

}  // namespace Engine
