// The platform the scripts see: the desktop store build, whatever the machine.
// The debug log, which this test reads, names no refusal before the marker.

assertTrue(IsWin7());
assertTrue(IsSteam());
assertFalse(isMonkeyEnabled());
assertFalse(IsPSP2());
assertFalse(IsPS3());
assertFalse(isJoystickDetected());
assertEq(ScriptBreak(), "");
assertEq(ReportAvailableMemory(), "");

// Each of these is refused by the argument check, which logs it.
echo("calls past their counts:");
assertEq(IsSteam(1), "");
assertEq(isJoystickDetected("pad"), "");
ScriptBreak(1);
