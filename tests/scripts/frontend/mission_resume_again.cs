// The second run of mission_resume.cs on the first run's save folder.
$Flow::again = 1;
exec("tests/scripts/frontend/mission_resume.cs");
