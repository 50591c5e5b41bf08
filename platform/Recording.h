#pragma once
// A recorded play session, as a replay file holds it: how the game started, the input of every
// game frame, and the dump at the end. The file is text, a line each:
//
//   {"drakefeast-replay":1,"game":"0.1.0","seed":7,"scene":"LEVEL1","ads":"local",...}   the start
//   0.016666668 640 360 up            a frame: its time step, the pointer in canvas pixels (up,
//   0.017 512.5 300.25 mouse Escape   or held by the mouse or a finger) and the keys the game
//   0.0165 512 301 touch              heard before it, by name (kKeyNames); numbers read back as
//   0.0166 -90 650 touch margin=139   the very same floats. On a screen wider than 16:9 the margin
//                                     beside the canvas too (platform/Screen.h): where the widgets
//                                     anchored to a side stood, so a press there hits them again
//   {"dump":{...}}                    the dump after the last frame
//   {"end":"drakefeast-replay","frames":3,"bytes":5123,"fnv1a64":"8d1e0c..."}
//
// The end line seals the file: the frames and bytes before it and their FNV-1a checksum, so a
// file cut short or changed after it was written reads as bad, never as a shorter session.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Input.h"
#include "platform/Math.h"

namespace df {

struct RecordedFrame {
    enum class Hold : uint8_t { Up, Mouse, Touch };
    float dt = 0;
    Vec2 position;  // canvas pixels, origin bottom-left
    Hold hold = Hold::Up;
    std::vector<KeyCode> keys;  // pressed before the frame, in order (Engine::keysHeard)
    float margin = 0;           // the screen's margin beside the canvas in this frame

    bool operator==(const RecordedFrame&) const = default;
};

struct Recording {
    static constexpr int kVersion = 1;
    static constexpr float kLongestFrame = 1;  // seconds: the window's steps are at most 0.1
    // Bytes: hours of frames at a window's fastest pace. A larger file is refused unread.
    static constexpr size_t kLargestFile = size_t{32} << 20;

    std::string game = DRAKEFEAST_VERSION;  // the version that recorded it
    uint64_t seed = 0;
    std::string scene;                      // the start scene, by name
    std::string ads = "local";
    std::string adGameId;
    bool window = false;                    // recorded in the window (else headless)
    std::vector<std::pair<std::string, int32_t>> store;  // every setting at the start
    std::vector<RecordedFrame> frames;
    nlohmann::json dump;                    // after the last frame

    // The whole file, sealed.
    std::string Text() const;
    // Reads a whole file, its header first and each line as it comes; false with `error` as
    // "FILE:LINE: what is wrong" (or "FILE: ..." when it is larger than kLargestFile).
    static bool Read(std::string_view text, const std::string& fileName, Recording& recording, std::string& error);
    static bool Read(std::FILE* file, const std::string& fileName, Recording& recording, std::string& error);
};

}  // namespace df
