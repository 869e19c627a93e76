# WebAssembly with Debian's emscripten, run under node: the program as earthradius.js
# (node, with the real file system) and the page's module (web/), the tests under node.
# Node reads the program's .wasm from a file: its fetch (on by default since node 18)
# would take the file's name for an address, so it is turned off. emcc's optimiser needs
# acorn (Debian's node-acorn, in /usr/share/nodejs): the presets put that folder in
# NODE_PATH, where a node from outside Debian does not look by itself.
find_program(NODE NAMES nodejs node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE} --no-experimental-fetch)
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
