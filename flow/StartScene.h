#pragma once
// Where the game starts (the command line's --scene): any scene, reached as a player reaches it.
namespace df {

class Engine;

// The title first: its managers (the scene index, coins, sound, ads) are kept across loads and
// every other scene needs them. One frame of it, then the scene asked for, entered the way the
// game's own buttons enter it (the shop as from the level map), built and waiting for its first
// frame. False when there is no such scene.
bool OpenStartScene(Engine& engine, int index);

}  // namespace df
