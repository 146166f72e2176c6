// The main job whose opponent process quits when its first plan is made,
// without answering. (The match itself has no aiserver.cs, so this changes
// the opponent process only.)
exec("main.cs");

function aiServerPlanned(%steps, %error)
{
   quit();
}
