// The tutorials' scripts: PlayQVLTutorial loads the tutorial's steps and
// starts its match on the tutorial's own level, whose zones the steps name;
// a step's messages show one after the other; unknown tutorials are
// refused; a tutorial match keeps every unit's plan, and ExitQVLTutorial
// leaves nothing for the next match.

exec("tests/scripts/lib/checks.cs");
exec("scripts/match/match.cs");
exec("scripts/campaign/tutorial.cs");

new VorskManager(Match) {
   singlePlayer = 1;
   DisableVorskTicking = 1;
};
exec("units/playerdata.cs");

// The match start and the HUD's messages, recorded.
function matchStart() { $Test::started++; }
function ims_ShowIM(%message) { $Test::shown = trim($Test::shown SPC %message.getText()); }
function ims_HideIM() { $Test::hidden++; }

checkEq(PlayQVLTutorial(3), false, "a tutorial we do not author");
checkEq(PlayQVLTutorial("1.5"), false, "no whole number");
checkEq(IsInTutorial(), false, "nothing started");
checkEq($Test::started, "", "no match started");

checkEq(PlayQVLTutorial(1), true, "tutorial 1");
checkEq(IsInTutorial(), true, "it runs");
checkEq(getMatchType(), 2, "a tutorial match");
checkEq($Test::started, 1, "its match starts");
checkEq($turnLimit, 4, "the file's turn limit");
checkEq($Main::turns, 4, "is the match's");
checkEq($Match::levelFile, "Tutorials/tutorial01.enc", "its level");

// The first step's two messages: the first shows at once, the second when
// the HUD asks for the next, then the messages are hidden.
checkEq(getWord($Test::shown, 0) SPC getWord($Test::shown, 1), "Recruit, I",
        "the first message, from the tutorial's table of the control scheme");
checkEq(getWordCount($Tutorial::ims), 1, "one message waits");
showNextIM();
checkEq($Tutorial::ims, "", "none waits");
checkEq(getWord($Test::shown, getWordCount($Test::shown) - 1), "once.", "the second message");
showNextIM();
checkEq($Test::hidden, 1, "then the messages are hidden");

// The level: read from the pack into the match's first turn file.
checkEq(matchLevel(), 1, "the level is read, not generated");
checkEq(getNTriggersWithPrefix("tutMakeWPHere01"), 1, "with the zone its steps name");
check(encounterFileHash("memory:match/turn0.enc") !$= "", "as the first turn's file");

// No computer plans in a tutorial: the turn's file is the plan.
function planned(%steps, %error) { $Test::planned = %steps SPC "[" @ %error @ "]"; }
matchPlan("memory:match/turn0.enc", "memory:match/kept.enc", "Hunter", 2, "planned");
checkEq($Test::planned, "0 []", "the plan is kept at once");
checkEq(encounterFileHash("memory:match/kept.enc"), encounterFileHash("memory:match/turn0.enc"),
        "unchanged");

// Tutorial 2 over tutorial 1: its steps and its level with its own zone.
checkEq(PlayQVLTutorial(2), true, "tutorial 2");
checkEq($turnLimit, 5, "its turn limit");
checkEq(matchLevel(), 1, "its level");
checkEq(getNTriggersWithPrefix("tutMakeWPHere02"), 1, "with its zone");

ExitQVLTutorial();
checkEq($Match::levelFile, "", "the next match makes its own level");
checkEq($Tutorial::number, 0, "no tutorial number stays");

finishChecks("tutorial_functions");
