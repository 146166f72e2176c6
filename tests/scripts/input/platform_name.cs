// The program's start-up names the platform the game's scripts were written
// for, which they compare against.
exec("tests/scripts/lib/checks.cs");
checkEq($platform, "windows", "$platform");
finishChecks("platform_name");
