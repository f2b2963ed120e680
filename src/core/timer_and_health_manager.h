#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace vk {

class Text;
class Button;
class Look;
struct RenderSettings;

// The three ambient colours of a time of day.
struct DayColors {
    Vec3 skyColor{0.5f, 0.7f, 1.0f};
    Vec3 equatorColor{0.45f, 0.45f, 0.45f};
    Vec3 horizonColor{0.25f, 0.22f, 0.2f};
};

// In content and scenarios: a list of the three colours, sky first.
template <>
struct ValueTraits<DayColors> {
    static TypeDesc Desc() {
        TypeDesc d = TypeDesc::Of(FieldKind::List);
        d.element = FieldKind::Vector;
        return d;
    }
    static Value To(const DayColors& c) {
        return Value(ValueList{Value(c.skyColor), Value(c.equatorColor), Value(c.horizonColor)});
    }
    static bool From(const Value& v, DayColors& out) {
        const auto* list = v.Get<ValueList>();
        if (!list || list->size() != 3) return false;
        const Vec3* sky = (*list)[0].Get<Vec3>();
        const Vec3* equator = (*list)[1].Get<Vec3>();
        const Vec3* horizon = (*list)[2].Get<Vec3>();
        if (!sky || !equator || !horizon) return false;
        out = DayColors{*sky, *equator, *horizon};
        return true;
    }
};

// Where the working day stands.
enum class DayPhase {
    Running,     // the clock advances
    TimeUp,      // 10:00 PM reached, waiting for the queues to empty
    EndOffered,  // the end-day button is up
    Summary,     // the summary was asked for; settlement follows
    Settled,     // bills and cleaning settled, the next-day button comes
    Resetting    // the loading panel runs before the new day
};

// The text of the clock at `timeInMinutes` game minutes after opening: "10:00 AM" ... "10:00 PM".
std::string ClockText(float timeInMinutes);
// The sun's brightness at fraction `t` of the day: 1 by day, fading over 0.73..0.75, 0 at night.
float LightFactor(float t);
// Whether rain falls at `minute` on a day that rolled `rainBool` and `rainTime`.
bool RainFallsAt(bool rainBool, int rainTime, float minute);

// The bank's working day: the clock from 10:00 AM to 10:00 PM, the day number, the sun, sky,
// stars, ambient light, fog and rain that follow it, closing the bank at dusk, and the day end
// that waits for the last customers, settles the bills and starts the next day. It sits on the
// GameManager's object; reached as Instance<TimerAndHealthManager>() (the first one stays).
class TimerAndHealthManager : public Component {
    VK_COMPONENT(TimerAndHealthManager)
  public:
    static constexpr float minuteDuration = 0.32f;
    static constexpr int totalMinutesInDay = 720;

    float timeInMinutes = 0.0f;
    float currentTime = 0.0f;
    int dayCount = 1;
    bool DayEnd = false;
    bool isTime = true;
    bool rainBool = false;
    int rainTime = 0;
    bool starRotation = false;
    bool skyboxRotation = false;
    float lightIntensity = 1.0f;
    // The star dome's material (its Look); the skybox material is the scene's RenderSettings.
    Look* starMat = nullptr;

    // Set with the scene.
    Text* timeText = nullptr;
    Text* dayText = nullptr;
    GameObject* Rain = nullptr;  // carries the rain's AudioSource
    std::vector<GameObject*> roadLights;
    Button* b_EndDay = nullptr;
    GameObject* NextDay_Btn = nullptr;
    Vec3 rainFogColor{0.45f, 0.5f, 0.55f};
    Vec3 nightFogColor{0.08f, 0.09f, 0.15f};
    bool StartDay = true;
    GameObject* StarDome = nullptr;
    DayColors dayColors;
    DayColors nightColors;
    GameObject* directionalLight = nullptr;
    float fogDensity = 0.02f;

    // The day's summary, shown once the day is settled (NextDay_Btn sits on it).
    GameObject* DaySummary = nullptr;
    Text* summaryDayText = nullptr;
    Text* summaryBillsText = nullptr;
    Text* summaryCleaningText = nullptr;
    Text* summaryCashText = nullptr;
    // Beside the settlement's own lines: the day's customers served and the fees they paid.
    Text* summaryServedText = nullptr;
    Text* summaryEarnedText = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The day end, in the order the player meets it.
    void EndDay();
    void ShowDaySummary();
    void NextDay();
    void ResetGame();
    void CheckCounterBlockage();
    void LightOn();

    DayPhase phase() const { return phase_; }
    // Since this morning: customers served (by the player or a cashier) and fees booked.
    int servedToday() const { return servedToday_; }
    int feesToday() const { return feesToday_; }
    // Whether every customer queue (the six desks and the instalment customers) is empty.
    bool QueuesEmpty() const;
    // The skybox material's values ("_Tint", "_Rotation").
    Vec3 SkyboxTint() const;
    float SkyboxRotation() const;

    static void Reflect(TypeBuilder<TimerAndHealthManager>& t);

  private:
    // The clock text last made and the minute it was made for.
    std::string clockShown_;
    int clockMinute_ = 0;
    // Clock (timer_and_health_manager_clock.cpp).
    void BeginDay();
    Routine ClockRoutine();
    void StartClock();
    void UpdateClockText();
    void TimeUp();

    // Weather and light (timer_and_health_manager_light.cpp).
    void RollWeather();
    void RememberLighting();
    void DaytimeSettings();
    void HideStars();
    void WeatherCheck();
    void UpdateSunAndSky();
    void CloseBank();
    RenderSettings& Render() const;

    // Day end (timer_and_health_manager_day_end.cpp).
    void CheckDayEnd();
    // Each returns what it took: the cleaning charge; whether the bills due were paid.
    int ChargeCleaning();
    bool SettleBills(int& due);
    void ShowSummary(int endedDay, int due, bool paid, int cleaning);
    void NewDay();
    void NewDayMorning();
    void SetTask(const std::string& task);

    DayPhase phase_ = DayPhase::Running;
    RoutineHandle clock_;
    bool nightShown_ = false;
    int servedToday_ = 0;
    int feesToday_ = 0;
};

}  // namespace vk
