// The instance that opens the online game (see online_match.cs).
$Online::creates = 1;
exec("tests/scripts/frontend/online_match.cs");
