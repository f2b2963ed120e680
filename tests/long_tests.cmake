# Read by ctest after the test programs have listed their tests: the longest tests start first,
# so a small machine does not end a run waiting on one of them. Seconds as measured under the
# sanitizers; a name that is no longer a test is passed over.
foreach(entry
    "SoakHostileSave.TheBotPlaysADayOverADamagedSave=64"
    "SoakKill.AKilledGameResumesFromItsSaveAndGoesOn=45"
    "FuzzSeeds.EveryContentFileLoadsInItsPlace=44"
    "Soak.ManySeedsSideBySideHoldEveryRule=39"
    "Soak.TheBotPlaysDaysWithEveryRuleHeld=36"
    "BotOnboarding.AFreshSaveReachesTheLastStepWithinTwoDays=36"
    "RecordedStateHash.ThreeBotDays=29"
    "BotSeeds.EachSeedPlaysAsItWouldAloneWithAReportEachAndASummary=27"
    "OnboardingRestore.EveryStartAtAStepRestoresItsArrowsIndicatorsAndFlags=22"
    "BotDelivery.PastTheOnboardingTheBotAlsoDeliversByVideoWithTheMoneyRulesHeld=22"
    "ClientWindow.TheFirstGuidedStepsPlayThroughTheWindowWithAPictureEach=21"
    "ClientWindow.DrawsTheBankAndTakesClicksUnderXvfb=20"
    "OnboardingRestore.EveryStartAtAStepRestoresItsTaskLine=19"
    "RecordedStateHash.TenMinutesOfTheDefaultRun=17"
    "SimFrontEnd.TheBotComesInFromTheMenuWithItsSensitivityAndPlaysADay=14"
    "ClientWindow.ShowsASponsorBreakOfTheScriptsLengthAndClosesItEarlyOnAClick=8"
    "ClientWindow.MeasuresTheFramesAScriptLeavesOnScreen=5")
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 seconds)
  # Room for three times the measured time: a loaded two-core machine took 300 s for the longest.
  math(EXPR limit "${seconds} * 3")
  if(limit LESS 300)
    set(limit 300)
  endif()
  set_tests_properties("${name}" PROPERTIES COST ${seconds} TIMEOUT ${limit})
endforeach()
