// The script command `autoplay [THROWS]`: the bot plays the loaded level on the script's frames.
#include "bot/Autoplay.h"
#include "platform/Script.h"

namespace df {

namespace {

const bool kInstalled = [] {
    SetAutoplayHandler([](Engine& engine, const ScriptPointerFrame& frame, int throws) -> std::string {
        Autoplay bot(engine, frame);
        LevelOutcome outcome = bot.PlayLevel(throws);
        return bot.stopped() ? std::string() : outcome.why;  // a closed window ends the script quietly
    });
    return true;
}();

}  // namespace

}  // namespace df
