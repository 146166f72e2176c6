// The main job whose planner finishes without writing its plan.
exec("main.cs");

function calcAITurn(%in, %out)
{
   return 7;
}

function calcAIStep()
{
   return true;
}
