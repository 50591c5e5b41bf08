#pragma once
// The game's one contact with the advertising service: a banner on some visits to the level map
// or the shop, an interstitial video after every so many wins or losses, and the rewarded video
// on the loss panel that continues the lost level. Callers test that it exists: the game runs
// without it.
//
// An advertisement stays on screen across a scene load (see platform/backend/LocalAds.h); the
// rewarded video's reward belongs to the level it was asked on, so a scene loaded while it shows
// forfeits it.
#include <string>

#include "platform/Ads.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class AdsZarvo_Script : public Behaviour, public AdsListener {
public:
    static inline Ref<AdsZarvo_Script> instance;

    // Visits or results counted before the next advertisement of each kind.
    static constexpr int kBannerEvery = 8, kLossesEvery = 7, kWinsEvery = 10;
    static constexpr float kBannerRetry = 0.5f, kBannerSeconds = 15.0f;

    std::string gameIdNP;                            // the game at the service: the --ad-game-id setting
    std::string myInterstitialVideoId = "video";
    std::string myRewardedVideoId = "rewardedVideo";
    std::string myBannerId = "banner";
    Ref<Button> btnAds;                              // the level's rewarded-video button ("BTN_PUBLICITY")

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void PegaBtnPublicity(Scene cena, LoadSceneMode modo);

    void ShowBanner();
    void ShowInterstitialVideoVitorias();
    void ShowInterstitalVideoDerrotas();
    void ShowRewardedVideo();
    void ReceberReconpensaVideo(const std::string& myIdVideoRewarded);

    void OnAdsFinished(const std::string& placement, ShowResult result) override;

    DF_FIELDS(gameIdNP, myInterstitialVideoId, myRewardedVideoId, myBannerId, btnAds)
    DF_STATICS(instance)
    DF_OPERATIONS(ShowBanner, ShowInterstitialVideoVitorias, ShowInterstitalVideoDerrotas, ShowRewardedVideo,
                  ReceberReconpensaVideo)

private:
    Routine ShowBannerWhenReady();
    Routine DestroyBanner();
    // Counts one more under `key`; true when the count had reached `every` (it starts again at 1).
    bool CountTo(const char* key, int every);
    void TakeButton();

    bool gameMode = false;  // the service's test mode
    bool videoPedido = false;   // a rewarded video asked for on the running level is showing
    bool faseDeixada = false;   // ... and a scene has been loaded since: its level is gone
};

}  // namespace df
