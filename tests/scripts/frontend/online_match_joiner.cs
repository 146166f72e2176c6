// The instance that finds and accepts the online game (see online_match.cs).
$Online::creates = 0;
exec("tests/scripts/frontend/online_match.cs");
