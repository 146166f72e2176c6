// The campaign's road started again on the first run's save folder.
$Flow::again = 1;
exec("tests/scripts/frontend/campaign_flow.cs");
