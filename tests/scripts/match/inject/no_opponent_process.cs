// The main job whose opponent process cannot be started (defined before the
// match starts it).
function startAIProcess()
{
   return false;
}

exec("main.cs");
