#pragma once

#include <functional>

namespace App {

/// The browser build's main loop and saved data. The browser owns the loop: Start() hands it a frame
/// function that the page calls once per display frame until it returns false. The player's data folder
/// is an IndexedDB-backed folder that the page mounts and loads before main(); after frames that changed
/// a file in it, the folder is written back to IndexedDB (a failure is logged; the game keeps running).
namespace WebLoop {

void Start(std::function<bool()> frame);

}  // namespace WebLoop
}  // namespace App
