#pragma once
// The autoplay bot: plays the running level the way a player does, through the pointer alone.
// It watches the screen (dragons and their mouths, the food, the solid shapes, the HUD counts,
// the selector's picture), confirms the challenge panel, waits out the countdown, picks the food
// a challenge still needs with the selector, and throws with drags worked out from the game's
// force rule (force = 2 per pixel of drag, held for one physics step), aiming where the mouth will
// be when the food gets there along a path that clears the obstacles, straight or banked off a
// bumper (a bounce off a wall mirrors the flight); with no way to a mouth for a while it breaks a
// ledge that stands in the way. An advertisement over the game it closes at its Close button once
// that works, as a player does. It never touches game state: every act is a pointer frame. With a
// finger error it plays like a player's hand; told to, it goes for the sky bonus too, or plays as
// a blind player who repeats one swipe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bot/DragonWatcher.h"
#include "bot/Flight.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace df {

class Button;
class Engine;
class GameObject;
class TouchAreas;

// One frame with the pointer held or not at a canvas point; false once the game has stopped.
using PointerFrame = std::function<bool(bool held, Vec2 at)>;

struct LevelOutcome {
    bool ended = false;   // the end panel showed
    bool won = false;     // ... saying the level was won
    int throws = 0;       // throws the bot made
    std::string why;      // when it could not play: what was missing
};

class Autoplay {
public:
    Autoplay(Engine& engine, PointerFrame frame);
    ~Autoplay();
    // Frames straight on the engine (headless): the device pointer, then a 1/60 s frame.
    static PointerFrame DirectFrames(Engine& engine);

    // From the challenge panel of the loaded level to its end panel, with the advertisement that
    // came with it closed, or until `maxThrows` throws (-1: no limit) have been made and landed.
    LevelOutcome PlayLevel(int maxThrows = -1);

    // Press and release on the widget of an object found by name or tag, once no advertisement
    // is over the game; false when there is none on the screen or something else covers it.
    bool Click(std::string_view nameOrTag);
    // While an advertisement takes the pointer: waits until its Close button works, then clicks
    // it; false when one is still over the game after `seconds`.
    bool CloseAdvertisement(double seconds = 30);
    // Frames with the pointer up, `seconds` of game time.
    bool Wait(double seconds);
    // Frames until `seen` holds (checked after each) or `seconds` pass; false on time out.
    bool WaitFor(const std::function<bool()>& seen, double seconds);
    bool stopped() const { return stopped_; }

    // Game seconds of play after which a level that has not ended counts as stuck.
    double levelTimeLimit = 400;
    // A player's finger, in canvas pixels: the release lands off by a normal error of about this
    // much (more on long drags), each throw waits a reaction time, and a drag once begun keeps its
    // flight time. 0: the perfect hand. Its randomness comes from the game's seed.
    float fingerError = 0;
    // Prefer throws whose flight passes through the sky zone (the trigger box tagged "SKY", on
    // the screen for a player to see) and leaves it before the mouth: the sky bonus, until the
    // coin count takes the bonus's colour. With the throw's time running short it throws as without.
    bool aimForSky = false;
    // A blind player: one swipe, chosen from the seed (80 to 400 px long, 15 to 75 degrees up and
    // right), pressed and let go at the same points every throw, without aiming.
    bool blind = false;

private:
    struct Plan;
    bool Frame(bool held, Vec2 at);
    bool Idle() { return Frame(false, rest_); }
    void WatchDragons();
    GameObject* RestingFood() const;
    std::string Hud(std::string_view tag) const;
    int HudNumber(std::string_view tag, int otherwise) const;
    std::string HudPicture(std::string_view tag) const;
    Color CoinsColour() const;  // the coin count's, which the sky bonus changes
    bool EndPanelShows() const;
    void ChooseNextFood(GameObject& food);
    bool StepSelectorTo(const std::string& picture);
    Flight FlightOf(const GameObject& food) const;  // its flight if launched now
    float PixelsPerVelocity(GameObject& food) const;  // pixels of drag a unit of launch speed takes
    bool PlanThrow(GameObject& food, bool anyMouth, Plan& plan);
    // Bank shots: the bumper `bank` (of banks_) for a mouth at `mouth`, or null when there is none
    // or the mouth is not on the side a bounce off it comes back to.
    const Bank* BankFor(int bank, Vec2 mouth) const;
    // A throw that breaks a ledge seen on the screen.
    bool PlanLedge(GameObject& food, Plan& plan);
    // Places a drag (press minus release, in pixels) where the pointer may press and let go.
    bool FitDrag(Vec2 drag, Vec2& start, Vec2& end);
    bool Throw(GameObject& food, Plan plan);
    bool PassesSky(const Flight& flight, Vec2 u, int steps, float radius) const;
    bool BlindSwipe(Plan& plan);  // the blind player's swipe, when it can be pressed now
    // The button a click at a canvas point reaches (Ui::ButtonAt); while playing a level, from
    // the touch areas as they stand this frame: planning a throw asks of many points.
    Button* ButtonAt(Vec2 canvas);
    // Where the pointer may press or let go: within reach, on no button, over no solid collider.
    bool FreePoint(Vec2 canvas);
    bool FreeCell(Vec2 canvas);  // FreePoint at the centre of the point's cell, remembered
    double FingerUniform();      // in [0, 1)
    Vec2 FingerSlip(float sigma);
    // Where a release aimed at `aim` lets go with a slip of about `sigma`: on a free point.
    Vec2 SlippedRelease(Vec2 aim, float sigma);

    Engine& engine_;
    PointerFrame frame_;
    bool stopped_ = false;
    Vec2 rest_{640, 360};
    std::vector<DragonWatcher> dragons_;
    Obstacles obstacles_;
    std::vector<Zone> sky_;       // empty once the sky bonus has been paid
    Color coinsLook_;
    Vec2 swipe_;                  // the blind player's, from the release to the press; 0 until chosen
    Vec2 swipeCentre_;
    std::vector<Bank> banks_;  // the bumpers' faces, for the food in hand
    int level_ = 0;
    std::vector<std::string> selector_;  // the pictures seen at each selector position
    size_t selectorAt_ = 0;
    bool selectorComplete_ = false;
    // FreePoint by cells of the canvas, for the camera where it was when they were found.
    std::vector<signed char> cells_;
    Vec3 cellsCamera_;
    Ref<GameObject> camera_;               // FreeCell's main camera, for the frame below
    Vec3 cameraAt_;
    uint64_t cameraFrame_ = ~0ull, cameraObjects_ = 0;
    bool playing_ = false;                 // in PlayLevel
    std::unique_ptr<TouchAreas> touches_;  // for the frame and the objects below
    uint64_t touchesFrame_ = 0, touchesObjects_ = 0;
    uint64_t fingerState_;
    int reactionFrames_ = 0;  // for the food in hand
};

}  // namespace df
