// M02, the night shift at the warehouse: five against four on a level wider
// than high. The medal counts the turns taken: up to 3 gives 3, up to 5
// gives 2, more 1. Nobody holds a box here, so each turn's end says so.
new ScriptObject(MissionM02)
{
   turnLimit = 8;
};

function MissionM02::onMissionStart(%this)
{
   missionPreset(1000, 800, 215, "2 1 1 1 0", "1 1 1 0 1", "Careful");
   missionMatchStart();
}

function MissionM02::onTurnStart(%this, %turn)
{
   return "";
}

function MissionM02::onTurnEnd(%this, %turn)
{
   return "team+1+has+0+boxes boxStatusxx";
}

function MissionM02::onMissionEnd(%this, %won, %kills, %losses, %turns)
{
   if (!%won)
      return 0;
   if (%turns <= 3)
      return 3;
   return %turns <= 5 ? 2 : 1;
}
