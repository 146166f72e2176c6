// The level generator's blocks: six rooms, corridors and cover pieces, built
// in memory at start-up and saved as block files under "memory:levelgen/".
// Walls are 8 thick, doors are 40-wide gaps and a window is a low wall 40
// long within a wall line (a full wall while the preset's windows are below
// 50). Every block has a "blockZone" zone giving its extent.

$LevelGen::wallWidth = 8;
$LevelGen::blockNames = "cell room hall corridor cover ell";

// The block set of a room size: 10 small pieces, 100 large rooms, else all.
function levelGenBlockSet(%roomSize)
{
   if (%roomSize <= 10)
      return "cell corridor cover";
   if (%roomSize >= 100)
      return "room hall ell";
   return $LevelGen::blockNames;
}

// A horizontal wall line at %y from %x0 to %x1; %gaps lists "start kind"
// pairs (kind "door" or "window", each 40 long) in increasing order.
function levelGenWallLineX(%enc, %x0, %x1, %y, %gaps)
{
   %t = $LevelGen::wallWidth;
   %at = %x0;
   for (%i = 0; %i < getWordCount(%gaps); %i += 2)
   {
      %start = getWord(%gaps, %i);
      if (%start > %at)
         %enc.addWall(%at, %y, %start - %at, %t, 0);
      if (getWord(%gaps, %i + 1) $= "window")
         %enc.addWall(%start, %y, 40, %t, $Preset::windows >= 50);
      %at = %start + 40;
   }
   if (%x1 > %at)
      %enc.addWall(%at, %y, %x1 - %at, %t, 0);
}

// The same for a vertical line at %x from %y0 to %y1.
function levelGenWallLineY(%enc, %y0, %y1, %x, %gaps)
{
   %t = $LevelGen::wallWidth;
   %at = %y0;
   for (%i = 0; %i < getWordCount(%gaps); %i += 2)
   {
      %start = getWord(%gaps, %i);
      if (%start > %at)
         %enc.addWall(%x, %at, %t, %start - %at, 0);
      if (getWord(%gaps, %i + 1) $= "window")
         %enc.addWall(%x, %start, %t, 40, $Preset::windows >= 50);
      %at = %start + 40;
   }
   if (%y1 > %at)
      %enc.addWall(%x, %at, %t, %y1 - %at, 0);
}

// A closed frame of %w x %h; each side's gaps as for the wall lines.
function levelGenFrame(%enc, %w, %h, %top, %bottom, %left, %right)
{
   %t = $LevelGen::wallWidth;
   levelGenWallLineX(%enc, 0, %w, 0, %top);
   levelGenWallLineX(%enc, 0, %w, %h - %t, %bottom);
   levelGenWallLineY(%enc, %t, %h - %t, 0, %left);
   levelGenWallLineY(%enc, %t, %h - %t, %w - %t, %right);
}

function levelGenBlock_cell(%enc)
{
   levelGenFrame(%enc, 120, 120, "40 window", "40 door", "", "");
   return "120 120";
}

function levelGenBlock_room(%enc)
{
   levelGenFrame(%enc, 200, 160, "60 window", "120 door", "60 door", "60 window");
   %enc.addWall(60, 76, 80, 8, 1);
   return "200 160";
}

function levelGenBlock_hall(%enc)
{
   levelGenFrame(%enc, 280, 200, "40 door", "200 door", "80 door", "");
   %enc.addWall(200, 60, 24, 24, 0);
   %enc.addTrigger(30, 100, 100, 80, "blockHole");
   return "280 200";
}

function levelGenBlock_corridor(%enc)
{
   levelGenWallLineX(%enc, 0, 240, 0, "60 door 160 door");
   levelGenWallLineX(%enc, 0, 240, 72, "40 door 180 door");
   return "240 80";
}

function levelGenBlock_cover(%enc)
{
   %enc.addWall(36, 20, 8, 40, 1);
   %enc.addWall(116, 20, 8, 40, 1);
   %enc.addWall(20, 116, 40, 8, 1);
   %enc.addWall(100, 116, 40, 8, 1);
   return "160 160";
}

// An L of a 200 x 100 wing over a 100 x 100 foot on its left.
function levelGenBlock_ell(%enc)
{
   %t = $LevelGen::wallWidth;
   levelGenWallLineX(%enc, 0, 200, 0, "120 door");
   levelGenWallLineY(%enc, %t, 200 - %t, 0, "");
   levelGenWallLineY(%enc, %t, 100, 200 - %t, "");
   levelGenWallLineX(%enc, 100, 200, 100 - %t, "");
   levelGenWallLineY(%enc, 100, 200, 100 - %t, "");
   levelGenWallLineX(%enc, 0, 100 - %t, 200 - %t, "26 door");
   return "200 200";
}

// Builds every block once and saves it to "memory:levelgen/<name>.enc".
function buildBlocks()
{
   for (%i = 0; %i < getWordCount($LevelGen::blockNames); %i++)
   {
      %name = getWord($LevelGen::blockNames, %i);
      %enc = new ScriptEncounter();
      %enc.newEncounter();
      %size = call("levelGenBlock_" @ %name, %enc);
      %enc.addTrigger(0, 0, getWord(%size, 0), getWord(%size, 1), "blockZone");
      %enc.saveEncounter("memory:levelgen/" @ %name @ ".enc");
      %enc.delete();
   }
}
