/*
 * Counts visits and results in the store to decide when a banner or an interstitial is due, and
 * takes the rewarded video from button press to reward. ShowRewardedVideo raises videoPedido and
 * OnAdsFinished lowers it; a scene load in between, seen by PegaBtnPublicity, sets faseDeixada,
 * and the report then brings no reward. ReceberReconpensaVideo does the restart, whether a video
 * was shown or none was ready. Awake has to run before Start, which hands the game identifier to
 * the service.
 */
#include "ads/AdsZarvo_Script.h"

#include <utility>

#include "flow/GameManager_Script.h"
#include "flow/OndeEstou_Script.h"
#include "platform/SingleInstance.h"
#include "platform/Store.h"

namespace df {

DF_COMPONENT(AdsZarvo_Script);

void AdsZarvo_Script::Awake() {
    if (!ClaimPersistentInstance(*this)) return;
    gameIdNP = engine().options().adGameId;
    if (BuildIndex::IsLevel(OndeEstou_Script::Current())) TakeButton();
    engine().sceneLoaded.Subscribe(this, &AdsZarvo_Script::PegaBtnPublicity);
}

void AdsZarvo_Script::Start() {
    AdsService& ads = engine().ads();
    ads.AddListener(this);
    ads.Initialize(gameIdNP, gameMode);
}

void AdsZarvo_Script::OnDestroy() { engine().ads().RemoveListener(this); }

void AdsZarvo_Script::PegaBtnPublicity(Scene, LoadSceneMode) {
    // Comes ahead of the level test, so leaving for a menu while the video shows forfeits the
    // reward too.
    if (videoPedido) faseDeixada = true;
    if (!BuildIndex::IsLevel(OndeEstou_Script::Current())) return;
    TakeButton();
    if (btnAds) btnAds->AddListener([this] { ShowRewardedVideo(); });
}

void AdsZarvo_Script::TakeButton() {
    // A level without the button plays on without the rewarded video.
    GameObject* holder = FindWithTag("BTN_PUBLICITY");
    btnAds = RefTo(holder ? holder->GetComponent<Button>() : nullptr);
}

// ---- banner ----

void AdsZarvo_Script::ShowBanner() {
    if (CountTo("AdsZarvoBanner", kBannerEvery)) StartRoutine(ShowBannerWhenReady());
}

Routine AdsZarvo_Script::ShowBannerWhenReady() {
    AdsService& ads = engine().ads();
    while (!ads.IsReady(myBannerId)) co_await Wait(kBannerRetry);
    ads.SetBannerPosition(BannerPosition::BottomCenter);
    ads.ShowBanner(myBannerId);
    // Started once the banner is up, so its 15 seconds leave out the wait for readiness.
    StartRoutine(DestroyBanner());
}

Routine AdsZarvo_Script::DestroyBanner() {
    co_await Wait(kBannerSeconds);
    engine().ads().HideBanner(true);
}

// ---- interstitials ----

void AdsZarvo_Script::ShowInterstitialVideoVitorias() {
    // The count advances first, ready or not: a due turn with no video ready passes without one,
    // and the next comes ten wins later.
    if (CountTo("AdsZarvoVitoria", kWinsEvery) && engine().ads().IsReady(myInterstitialVideoId))
        engine().ads().Show(myInterstitialVideoId);
}

void AdsZarvo_Script::ShowInterstitalVideoDerrotas() {
    if (CountTo("AdsZarvoDerrota", kLossesEvery) && engine().ads().IsReady(myInterstitialVideoId))
        engine().ads().Show(myInterstitialVideoId);
}

// With `every` at 8, the first call stores 1, the next seven raise it to 8, and the ninth returns
// true and stores 1 again; from then on every eighth call is true.
bool AdsZarvo_Script::CountTo(const char* key, int every) {
    Store& store = engine().store();
    if (!store.Has(key)) {
        store.Set(key, 1);
        return false;
    }
    int32_t count = store.Get(key);
    if (count < every) {
        store.Set(key, count + 1);
        return false;
    }
    store.Set(key, 1);
    return true;
}

// ---- rewarded video ----

void AdsZarvo_Script::ShowRewardedVideo() {
    if (btnAds) btnAds->interactable = false;
    AdsService& ads = engine().ads();
    if (ads.IsReady(myRewardedVideoId)) {
        // Both flags are set before Show, so a report arriving from inside the call would already
        // find them.
        videoPedido = true;
        faseDeixada = false;
        ads.Show(myRewardedVideoId);  // the reward follows its finished report
        return;
    }
    ReceberReconpensaVideo(myRewardedVideoId);
}

void AdsZarvo_Script::OnAdsFinished(const std::string& placement, ShowResult) {
    if (placement == myRewardedVideoId && videoPedido) {
        videoPedido = false;
        // Restarting the level loaded meanwhile would start it under its challenge panel.
        if (std::exchange(faseDeixada, false)) {
            if (btnAds) btnAds->interactable = true;
            return;
        }
    }
    // Failed, skipped or watched to the end: the player is rewarded all the same.
    ReceberReconpensaVideo(placement);
}

void AdsZarvo_Script::ReceberReconpensaVideo(const std::string& myIdVideoRewarded) {
    // Interstitial reports come through here as well and stop at this test.
    if (myIdVideoRewarded != myRewardedVideoId) return;
    if (GameManager_Script* game = GameManager_Script::instance.get()) game->ReIniciaJogoPublicidade();
    if (btnAds) btnAds->interactable = true;
}

}  // namespace df
