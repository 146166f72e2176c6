// M01, Cold Harbour, the docks: three a side on a small mirrored level. The
// medal counts the player's losses: none 3, one 2, more 1.
new ScriptObject(MissionM01)
{
   turnLimit = 6;
};

function MissionM01::onMissionStart(%this)
{
   missionPreset(800, 800, 101, "1 1 1 0 0", "1 1 1 0 0", "Careful");
   missionMatchStart();
}

function MissionM01::onTurnStart(%this, %turn)
{
   return "";
}

function MissionM01::onTurnEnd(%this, %turn)
{
   return "";
}

function MissionM01::onMissionEnd(%this, %won, %kills, %losses, %turns)
{
   if (!%won)
      return 0;
   if (%losses == 0)
      return 3;
   return %losses == 1 ? 2 : 1;
}
