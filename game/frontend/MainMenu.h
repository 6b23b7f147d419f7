#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfoFwd.h"

namespace Engine {
class Text;
class Image;
class Slider;
}  // namespace Engine

namespace Quorvane {

// The main menu: runs the first-run block, shows the coins, lets the player browse, buy and pick the
// five guns, shows the level buttons with their locks on three sliding pages and starts the chosen
// level, switches music and sound, stores the look sensitivity, and forwards the share, privacy,
// more-games, logout, quit and advertisement buttons. The level reads `currentLevel`.
class MainMenu : public Engine::Behaviour {
public:
    static constexpr int kGuns = 5;
    static constexpr int kPages = 3;
    static constexpr float kPageWidth = 1360.f;  ///< Canvas units between two level pages.
    static constexpr float kLoadDelay = 2.f;     ///< Game seconds the level's loading screen stays.
    static constexpr int kLevelScene = 2;

    static inline int currentLevel = 0;         ///< The level being played; 0 until the menu first runs.
    static inline int p = 0;                    ///< The gun shown in the shop.
    static inline bool showMainLoading = true;  ///< The menu's first loading screen is still due.
    static inline bool showStartAd = true;      ///< Cleared when a level load is requested.

    Engine::Ref<Engine::Text> F_totlCoinTxt;
    Engine::Ref<Engine::Text> F_gunNametxt;
    Engine::Ref<Engine::Text> F_gunPrice;
    Engine::Ref<Engine::GameObject> F_buyBtn;
    Engine::Ref<Engine::GameObject> F_playBtn;
    Engine::Ref<Engine::GameObject> F_leftBtn;
    Engine::Ref<Engine::GameObject> F_rightBtn;
    std::vector<Engine::Ref<Engine::GameObject>> lvlBtns;  ///< Level i + 1; child 0 lock, child 1 face.
    std::vector<Engine::Ref<Engine::GameObject>> F_guns;   ///< Gun n at n - 1; the first's parent holds them.
    std::vector<Engine::Ref<Engine::GameObject>> F_gunBtn;  ///< Same order; child 0 is the lock icon.
    Engine::Ref<Engine::Image> F_gunDescList;
    Engine::Ref<Engine::GameObject> F_mPanl;
    Engine::Ref<Engine::GameObject> F_lvlPanl;  ///< Child 0 is the page strip, its children the pages.
    Engine::Ref<Engine::GameObject> F_mloadingPanl;
    Engine::Ref<Engine::GameObject> F_noCoinPanl;
    Engine::Ref<Engine::GameObject> F_loadingPanl;
    Engine::Ref<Engine::GameObject> soundOnBtn;
    Engine::Ref<Engine::GameObject> soundOffBtn;
    Engine::Ref<Engine::GameObject> musicOnBtn;
    Engine::Ref<Engine::GameObject> musicOffBtn;
    Engine::Ref<Engine::GameObject> F_quitPanl;
    Engine::Ref<Engine::Slider> F_slider;
    std::string storeLink;  ///< The game's store page, sent by the share button.
    bool isBack = false;
    int temp = 1;
    int count = 0;
    bool loadLevelNow = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SelectGun(int g);
    void ppp(bool t);
    void BuyGun();
    void SwitchBtns();
    void NoCoinAlert();
    void SelectLevel(int index);
    void Left();
    void Right();
    void Back();
    void SoundOn();
    void SoundOff();
    void MusicOn();
    void MusicOff();
    void Share();
    void MoreGame();
    void Logout();
    void YinSiZhengCe();
    void ShowAd();
    void Ad();
    void link(std::string lk);
    void quit();
    void MainLoading();
    void OffAnimator(Engine::GameObject* anim);

    // The gun table: name label, price label and price of gun n (1..5); price 0 is not for sale.
    static const char* GunName(int gun);
    static const char* GunPriceLabel(int gun);
    static int GunPrice(int gun);

    static void Describe(Engine::TypeInfo<MainMenu>& t);

private:
    void ShowLevelLocks();
    void ShowGunLocks();
    void ShowSettings();
    void ShowPageButtons();
    void MovePage(int step);
    void ShowPageInView();
    Engine::GameObject* PageStrip() const;
    void StartLevelLoad();

    std::array<std::string, kGuns> ownedKeys;  ///< "BGun1".."BGun5", built once.
};

}  // namespace Quorvane
