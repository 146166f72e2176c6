// The input functions the scripts may call, with their argument counts (the
// name counts as one). Every call here is taken; the debug log, which this
// test reads, names no refusal before the calls past the counts below.

assertTrue(isFunction("getAutoTestMode"));
assertTrue(isFunction("getJoystickAxes"));
assertTrue(isFunction("PostActivityStatusMessage"));
assertTrue(isFunction("ReplaceCampaignFrame"));
assertTrue(isFunction("ReplaceMultiPlayerFrame"));
assertTrue(isFunction("mathInit"));

assertEq(getAutoTestMode(), "");
assertEq(getJoystickAxes(0), "");
assertEq(getJoystickAxes("joystick1"), "");
assertEq(PostActivityStatusMessage("in a match"), "");
assertEq(ReplaceCampaignFrame(1, 2), "");
assertEq(ReplaceMultiPlayerFrame(1, 2, 3), "");
assertEq(mathInit(), "");
assertEq(mathInit("DETECT"), "");
assertEq(mathInit("DETECT", "C", "FPU", "MMX", "3DNOW", "SSE", 7, 8, 9), "");

// Each of these is refused by the argument check, which logs it.
echo("calls past their counts:");
assertEq(getJoystickAxes(), "");
mathInit("DETECT", "C", "FPU", "MMX", "3DNOW", "SSE", 7, 8, 9, 10);
getAutoTestMode(1);
PostActivityStatusMessage();
ReplaceCampaignFrame(1, 2, 3);
ReplaceMultiPlayerFrame(1, 2);
