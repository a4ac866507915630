#include "app/Frontend.h"

namespace App {

// orvik_headless is linked without the window module: it has no window, GL or audio library to load.

std::unique_ptr<Frontend> OpenFrontend(const Options& options, std::string& error)
{
    error = "this executable runs headless only; window and offscreen runs are orvik_game's";
    return nullptr;
}

bool HasRendering() { return false; }

}  // namespace App
