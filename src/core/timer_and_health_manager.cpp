// The day clock: the day number, the clock routine on scaled time and the clock text.
#include "core/timer_and_health_manager.h"
#include "core/saved_numbers.h"

#include <cmath>
#include <cstdio>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/media/look.h"
#include "platform/media/render_settings.h"
#include "platform/store/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vk {

namespace {

// The whole game minute the clock shows.
int ShownMinute(float timeInMinutes) {
    // The cast drops the fraction, so 59.9 still shows minute 59; a negative time counts as
    // opening time.
    return timeInMinutes <= 0.0f ? 0 : static_cast<int>(timeInMinutes);
}

}  // namespace

std::string ClockText(float timeInMinutes) {
    const int m = ShownMinute(timeInMinutes);
    // The day opens at 10, hence the offset. Minute 150 gives (2 + 10) % 12 = 0, which the next
    // line turns into 12, so the text is "12:30 PM"; minute 720 gives 22 % 12 = 10, "10:00 PM".
    int hour = ((m / 60) + 10) % 12;
    if (hour == 0) hour = 12;
    const int minute = m % 60;
    char buffer[16];
    // PM starts at minute 120, which is noon, two hours after opening.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d %s", hour, minute, m >= 120 ? "PM" : "AM");
    return buffer;
}

void TimerAndHealthManager::Awake() {
    scene().RegisterInstance<TimerAndHealthManager>(this, InstancePolicy::FirstStays);
    scene().events().Subscribe<CustomerServed>(this,
                                               [this](const CustomerServed&) { ++servedToday_; });
    scene().events().Subscribe<FeeBooked>(this, [this](const FeeBooked& f) {
        // A zero or negative fee leaves the day's total as it was.
        if (f.fee > 0) feesToday_ += f.fee;
    });
}

void TimerAndHealthManager::Start() {
    // Comes before the blockage check, which applies a debt saved on an earlier evening to the
    // bills drawer as soon as play starts.
    BeginDay();
    skyboxRotation = true;
    CheckCounterBlockage();
}

void TimerAndHealthManager::Update() {
    UpdateClockText();
    UpdateSunAndSky();
    // The clock routine only raises DayEnd; this check, made each frame, is what ends the day once
    // the queues are empty.
    CheckDayEnd();
}

// Day start steps 1 to 6: at play start and every new morning.
void TimerAndHealthManager::BeginDay() {
    const SaveStore* store = services().store;
    // On a new morning this reads back the number that NextDay stored the evening before.
    dayCount = store ? LoadSavedInt(*this, "DayCount", 1) : 1;
    if (dayText) dayText->text = "Day " + std::to_string(dayCount);
    phase_ = DayPhase::Running;
    // The counters are cleared in the morning, not at the day's end, because the summary still
    // reads them after settlement.
    servedToday_ = 0;
    feesToday_ = 0;
    // isTime must already be true here, or the routine leaves its loop at the first test.
    StartClock();
    Render().fog = false;
    RollWeather();
    RememberLighting();
    DaytimeSettings();
    if (StartDay) HideStars();
}

void TimerAndHealthManager::StartClock() {
    // A second morning must not leave the old routine ticking alongside the new one.
    clock_.Stop();
    // The handle is kept so that EndDay and the next StartClock can stop this routine.
    clock_ = StartCoroutine(ClockRoutine(), "ClockRoutine");
}

Routine TimerAndHealthManager::ClockRoutine() {
    // Minutes fall due on a fixed schedule of game time, so whole frames do not stretch the
    // day, and a long frame (a fast-forwarded run) catches up on every minute it passed.
    constexpr double kSlack = 1e-6;
    // `due` is an absolute time, so lateness in one wait does not add up over the day. At 0.32
    // seconds a minute, 720 minutes take 230.4 seconds of game time.
    double due = clock().time() + minuteDuration;
    while (isTime) {
        co_await WaitForSeconds(static_cast<float>(due - clock().time()));
        // Runs once for each minute passed. With due at 0.32 and a frame landing at 1.00, it
        // counts the minutes due at 0.32, 0.64 and 0.96, then waits for 1.28. The slack lets a
        // time that is a rounding error short still count as due.
        do {
            timeInMinutes += 1.0f;
            // The last minute returns before the lines below, so currentTime stays at 719/720
            // while the clock text reaches 10:00 PM.
            if (timeInMinutes >= static_cast<float>(totalMinutesInDay)) {
                TimeUp();
                co_return;
            }
            // Set before WeatherCheck, so the fraction and the minute agree when it runs; minute
            // 360 gives 0.5.
            currentTime = timeInMinutes / static_cast<float>(totalMinutesInDay);
            WeatherCheck();
            due += minuteDuration;
        } while (clock().time() + kSlack >= due);
    }
}

void TimerAndHealthManager::TimeUp() {
    // This only asks for the day end; customers still queued are served first, and CheckDayEnd
    // goes on from here.
    DayEnd = true;
    phase_ = DayPhase::TimeUp;
    if (auto* gm = scene().Instance<GameManager>()) {
        if (gm->panels.DayEndPanel) gm->panels.DayEndPanel->SetActive(true);
        // Every evening offers the clear-all video again; the day end and the new morning
        // hide it.
        if (gm->panels.b_instant_dayend) gm->panels.b_instant_dayend->SetActive(true);
    }
    SetTask("Clear All Customers");
}

void TimerAndHealthManager::UpdateClockText() {
    if (!timeText) return;
    // The text changes once a game minute: it is made only then, and written where it differs.
    const int minute = ShownMinute(timeInMinutes);
    // The empty test makes the first text: clockMinute_ starts at 0, so at minute 0 the comparison
    // alone would see no change.
    if (clockShown_.empty() || minute != clockMinute_) {
        clockShown_ = ClockText(timeInMinutes);
        clockMinute_ = minute;
    }
    // Compared with the widget itself, so a text written by something else is put back on the next
    // frame.
    if (timeText->text != clockShown_) timeText->text = clockShown_;
}

void TimerAndHealthManager::SetTask(const std::string& task) {
    if (auto* gm = scene().Instance<GameManager>()) gm->SetTask(task);
}

void TimerAndHealthManager::LightOn() {
    for (GameObject* lamp : roadLights) {
        if (lamp) lamp->SetActive(true);
    }
}

Vec3 TimerAndHealthManager::SkyboxTint() const {
    return Render().skyTint;
}
float TimerAndHealthManager::SkyboxRotation() const {
    return Render().skyRotation;
}

// Returns a reference to the scene's own settings, so a write such as `Render().fog = false`
// changes them directly, even though this method is const.
RenderSettings& TimerAndHealthManager::Render() const {
    return scene().System<RenderSettings>();
}

void TimerAndHealthManager::Reflect(TypeBuilder<TimerAndHealthManager>& t) {
    using T = TimerAndHealthManager;
    // The numbers repeat the order of the DayPhase enumerators, so a phase inserted or moved there
    // has to be changed here too.
    RegisterEnum<DayPhase>("DayPhase", {{"Running", 0},
                                        {"TimeUp", 1},
                                        {"EndOffered", 2},
                                        {"Summary", 3},
                                        {"Settled", 4},
                                        {"Resetting", 5}});
    // The read-only entries are worked out on each read; "clockText" comes from timeInMinutes and
    // so needs no timeText widget.
    t.readonly("minuteDuration", [](const T&) { return minuteDuration; })
        .readonly("totalMinutesInDay", [](const T&) { return totalMinutesInDay; })
        .field("timeInMinutes", &T::timeInMinutes)
        .field("currentTime", &T::currentTime)
        .field("dayCount", &T::dayCount)
        .field("DayEnd", &T::DayEnd)
        .field("isTime", &T::isTime)
        .field("rainBool", &T::rainBool)
        .field("rainTime", &T::rainTime)
        .field("starRotation", &T::starRotation)
        .field("skyboxRotation", &T::skyboxRotation)
        .field("lightIntensity", &T::lightIntensity)
        .field("starMat", &T::starMat)
        .readonly("skyboxMat", [](const T& d) { return d.SkyboxTint(); })
        .readonly("skyboxRotationValue", [](const T& d) { return d.SkyboxRotation(); })
        .field("timeText", &T::timeText)
        .field("dayText", &T::dayText)
        .field("Rain", &T::Rain)
        .field("roadLights", &T::roadLights)
        .field("b_EndDay", &T::b_EndDay)
        .field("NextDay_Btn", &T::NextDay_Btn)
        .field("rainFogColor", &T::rainFogColor)
        .field("nightFogColor", &T::nightFogColor)
        .field("StartDay", &T::StartDay)
        .field("StarDome", &T::StarDome)
        .field("dayColors", &T::dayColors)
        .field("nightColors", &T::nightColors)
        .field("directionalLight", &T::directionalLight)
        .field("fogDensity", &T::fogDensity)
        .field("DaySummary", &T::DaySummary)
        .field("summaryDayText", &T::summaryDayText)
        .field("summaryBillsText", &T::summaryBillsText)
        .field("summaryCleaningText", &T::summaryCleaningText)
        .field("summaryCashText", &T::summaryCashText)
        .field("summaryServedText", &T::summaryServedText)
        .field("summaryEarnedText", &T::summaryEarnedText)
        .readonly("servedToday", [](const T& d) { return d.servedToday(); })
        .readonly("feesToday", [](const T& d) { return d.feesToday(); })
        .readonly("phase", [](const T& d) { return d.phase(); })
        .readonly("QueuesEmpty", [](const T& d) { return d.QueuesEmpty(); })
        .readonly("clockText", [](const T& d) { return ClockText(d.timeInMinutes); })
        .op("EndDay", &T::EndDay)
        .op("ShowDaySummary", &T::ShowDaySummary)
        .op("NextDay", &T::NextDay)
        .op("ResetGame", &T::ResetGame)
        .op("CheckCounterBlockage", &T::CheckCounterBlockage)
        .op("LightOn", &T::LightOn);
}

}  // namespace vk
