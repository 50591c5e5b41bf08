/*
 * Start unlocks at once or leaves it to a timed routine; both paths end in Libera, which destroys
 * the overlay's object.
 */
#include "screens/Loading_Script.h"

#include "platform/Widgets.h"

namespace df {

DF_COMPONENT(Loading_Script);

void Loading_Script::Start() {
    if (!btnPlay || !btnPlay->GetComponent<Button>())
        throw DataError("scene \"" + engine().activeSceneName() + "\", object \"" + gameObject().name +
                        "\": Loading_Script needs btnPlay, an object with a Button");
    if (carregou)
        Libera();
    else
        StartRoutine(EsperaLoading());
}

Routine Loading_Script::EsperaLoading() {
    co_await Wait(kSeconds);
    // Set only after the wait, so a Start that runs sooner still waits its own six seconds.
    carregou = true;
    Libera();
}

void Loading_Script::Libera() {
    if (btnPlay)
        if (Button* button = btnPlay->GetComponent<Button>()) button->interactable = true;
    Destroy(gameObject());
}

}  // namespace df
