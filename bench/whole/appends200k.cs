// 200,000 string appends, to a line that starts again every 100 words.
%total = 0;
%line = "";
for (%i = 0; %i < 200000; %i++) {
  %line = %line @ "w" @ %i @ " ";
  if (%i % 100 == 99) { %total += strlen(%line); %line = ""; }
}
writeLine(%total + strlen(%line));
quit();
