// The standard preset: the match "make run" plays, a symmetric level and
// one unit of every kind a side.
$Preset::width = 900;
$Preset::height = 900;
$Preset::roomBias = 3;
$Preset::roomSize = 50;
$Preset::rooms = 50;
$Preset::doors = 50;
$Preset::windows = 50;
$Preset::cover = 50;
$Preset::deterioration = 50;
$Preset::symmetrical = 1;
$Preset::seed = 7;
// Machine gunners, shotgunners, snipers, rocket men, grenadiers.
$Preset::squad1 = "1 1 1 1 1";
$Preset::squad2 = "1 1 1 1 1";
$Preset::turnLimit = 10;
$Preset::turnLength = 4992;
$Preset::minDist = 300;
$Preset::ai1 = "Hunter";
$Preset::ai2 = "Hunter";
$Preset::plannerLevel = 2;
