#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/game_notices.h"
#include "core/game_panels.h"
#include "core/game_sounds.h"
#include "platform/core/reflect.h"

namespace vk {

class Text;
class Button;
class AudioSource;

// The course of play in the bank: the start of play, the shop's video rewards, pause and
// settings, leaving a desk, the short sound effects, and the two shared texts of the screen
// (the task line and the notice). One per scene, reachable as Instance<GameManager>().
// Its panels, sounds and shared texts live in parts (GamePanels, GameSounds, GameNotices);
// content and scenarios still reach each of them by its own name on the GameManager.
class GameManager : public Component {
    VK_COMPONENT(GameManager)
  public:
    // The layer the player's look ray hits; "made interactable" puts an object on it.
    static constexpr int kInteractableLayer = 8;
    static constexpr int kDefaultLayer = 0;

    // State other parts read or write.
    bool InSitState = false;
    bool Deposit = false;
    bool Loan = false;
    bool LoanRec = false;
    bool Withdraw = false;
    bool Bill = false;
    bool Reception = false;
    bool TicketM = false;
    bool Check = false;
    bool Clean = true;
    int videoCounter = 0;
    // Set by the desk seats; a later stage's popups read them.
    int onetimepopup = 0;
    int onetimepopup_addcash = 0;

    // The shared texts: the task line and the notice on its background.
    GameNotices notices;

    // Player, camera and controls.
    GameObject* player = nullptr;
    GameObject* spawnPos = nullptr;
    GameObject* PlayerCam = nullptr;
    GameObject* Joystick = nullptr;
    GameObject* TouchControls = nullptr;
    GameObject* DOT = nullptr;
    Button* Leave = nullptr;  // its first child is the attention marker
    GameObject* StartTutorial = nullptr;
    GameObject* actionbtnOnboard = nullptr;
    GameObject* DoorScanner = nullptr;
    GameObject* DepositPick = nullptr;
    GameObject* DepositDrop = nullptr;
    GameObject* throwBTN = nullptr;
    GameObject* Cleaning_Btn = nullptr;

    // The ticket machine, the sign and the desks.
    GameObject* TokenMachine = nullptr;
    GameObject* TokenMachine_lock = nullptr;
    GameObject* TokenMachine_Unlock = nullptr;
    GameObject* Ticket_Panel = nullptr;
    GameObject* SignBoard = nullptr;
    GameObject* Scanner = nullptr;
    GameObject* DepositDesk = nullptr;
    GameObject* WithdrawDesk = nullptr;
    GameObject* LoanDesk = nullptr;
    GameObject* RecoveryDesk = nullptr;
    GameObject* BillsDesk = nullptr;
    GameObject* ReceptionTable = nullptr;
    GameObject* ReceptionTargetCUbe = nullptr;
    GameObject* DepositTray = nullptr;
    GameObject* WithdrawTray = nullptr;
    GameObject* LoanTray = nullptr;
    GameObject* LoanRecTray = nullptr;
    GameObject* BillsTray = nullptr;
    std::vector<GameObject*> DepositThings;
    std::vector<GameObject*> WithdrawThings;
    std::vector<GameObject*> LoanThings;
    std::vector<GameObject*> LoanRecThings;
    std::vector<GameObject*> BillsThings;
    std::vector<GameObject*> VaultThings;
    GameObject* Atm_Machine = nullptr;
    GameObject* PickBtnOB = nullptr;
    GameObject* GroundArrows = nullptr;
    GameObject* Cleaning = nullptr;

    // Panels.
    GamePanels panels;

    // The terminal's buttons (the terminal shows and hides them).
    Button* b_NextCustomer_Deposit = nullptr;
    Button* b_NextCustomer_Withdraw = nullptr;
    Button* b_NextCustomer_Loan = nullptr;
    Button* b_NextCustomer_Loan_rec = nullptr;
    Button* b_NextCustomer_Bills = nullptr;
    Button* b_NextCustomer_Installment = nullptr;
    Button* b_NextCustomer_Investment = nullptr;
    Button* b_Unlimit_Deposit = nullptr;
    Button* b_MoneyFill_Withdraw = nullptr;
    Button* b_MoneyFill_Loan = nullptr;
    Button* b_Unlimit_LoanRecover = nullptr;
    Button* b_Unlimit_Bills = nullptr;

    // Sound: the one-shot source, the music sources and the clips.
    GameSounds sounds;

    // App-store pages opened by Rateus and moregames.
    std::string RateusAddress;
    std::string moregamesAddress;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Menu and panels.
    void Pause();
    void Resume();
    void Restart();
    void MainMenue();
    void Setting();
    void settingOFF();
    void Rateus();
    void moregames();
    void openShop();
    void closeShop();
    void Closecongrats();
    void VideoNotAvailibleClose();
    // What the loading panel calls when the pause has loaded.
    void ShowPausePopup();

    // Shop video rewards.
    void GetCoins();
    void GetDiamond();
    void GetCoins2000_2Diamond();
    void GetCoins2500();

    // Desks, doors and onboarding.
    void LeaveCounter();
    void OpenDoor();
    void Unlock_Ticket_M();
    void HireFirst();
    void UnlockCashWithdraw_OnBoard();
    void Unlock_Atm_Onboard();
    void HideControls();
    void ShowControls();
    void Swipeoff();
    void MoveCamToPick();

    // The notice.
    void Textupdate();
    void Textupdate2();
    void stocknot();
    // Shows `message` on the notice and clears it `seconds` later (0: it stays).
    void ShowNotice(const std::string& message, float seconds);
    void SetTask(const std::string& task);

    void VideoCounter();
    void Disable_Layoutbutons();
    void Enable_Layoutbutons();
    void offBGMusicSources();
    void onBGMusicSources();

    // Sound effects; each plays only while "SoundOnPref" is 0.
    void ClickSound();
    void pickSound();
    void PickCash();
    void LevelUp();
    void thankyouSound();
    void doorSound();
    void ScanSound();
    void dropSound();
    void picktrashSound();
    void droptrashSound();
    void Atm_notify();
    void Cashfull_notify();
    void NoCash_notify();
    void SoundPlay(const std::string& clip);

    // "Made interactable": the object goes on the layer the look ray hits, or back off it.
    static void SetInteractable(GameObject* object, bool on);
    // Enables or disables the off-screen indicator of an object, when it has one.
    static void SetIndicator(GameObject* object, bool on);

    int WatchCount1500() const { return WatchCount1500_; }
    int WatchCount2500() const { return WatchCount2500_; }

    static void Reflect(TypeBuilder<GameManager>& t);

  private:
    Routine AfterStart();
    void RestoreStart();
    void RestoreDesks();
    void RestoreWatchCounts();
    void FirstSwipeCheck();
    void SetTimeScale(float scale);
    void PlayEffect(const std::string& clip, float volume);
    void OpenStorePage(const std::string& address);
    void Watch(const std::string& placement, std::function<void()> watched);
    void ShowCongratulation(const std::string& message);
    void AddToVaultAndCash(int amount);
    void SaveWatchCount(const char* key, int value, Text* shown);
    void TurnCameraToward(GameObject* target);
    void SetLeaveUsable(bool usable, bool markerShown);

    int WatchCount1500_ = 0;
    int WatchCount2500_ = 0;
    bool swipeSeen_ = false;
};

}  // namespace vk
