// The front end's road started again on the first run's save folder.
$Flow::again = 1;
exec("tests/scripts/frontend/frontend_flow.cs");
