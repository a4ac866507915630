// Replay files: any bytes parse into a replay or give an error naming the line, never a crash; a replay
// that parses writes back to text that parses to the same replay.
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/play/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = Orvik::Fuzz::AsText(data, size);
    const Game::Play::ReplayParseResult parsed = Game::Play::ParseReplay(bytes);
    if (!parsed.replay) {
        if (parsed.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const Game::Play::ReplayParseResult again = Game::Play::ParseReplay(Game::Play::WriteReplay(*parsed.replay));
    if (!again.replay || Game::Play::WriteReplay(*again.replay) != Game::Play::WriteReplay(*parsed.replay)) __builtin_trap();
    return 0;
}
