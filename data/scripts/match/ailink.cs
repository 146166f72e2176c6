// The lines of the link between the match and its opponent process. A line
// is one request or answer, its words split by blanks, and at most 1024 bytes
// long without its newline:
//    ready                       the opponent process is serving
//    plan <in> <out> <aiType>    plan side 2 of the turn file <in> into <out>
//    done <out> <steps>          the plan is in <out>; <steps> as calcAITurn gave
//    fail <reason ...>           the plan could not be made
//    quit                        the opponent process ends
// A line that is too long, of another kind, or with the wrong number of words
// is ignored by the side that receives it.

$AILink::maxLineBytes = 1024;

// Sends the line with its newline; false, and nothing sent, when the line is
// too long or holds a newline of its own.
function aiLinkSend(%link, %line)
{
   if (strlen(%line) > $AILink::maxLineBytes)
      return false;
   if (strstr(%line, "\n") >= 0 || strstr(%line, "\r") >= 0)
      return false;
   return %link.send(%line @ "\n");
}

// The kind of a received line ("ready", "plan", "done", "fail" or "quit"),
// or "" for a line the receiver ignores.
function aiLinkKind(%line)
{
   if (strlen(%line) > $AILink::maxLineBytes)
      return "";
   %kind = firstWord(%line);
   %words = getWordCount(%line);
   if (%kind $= "ready" || %kind $= "quit")
      %ok = %words == 1;
   else if (%kind $= "plan")
      %ok = %words == 4;
   else if (%kind $= "done")
      %ok = %words == 3;
   else if (%kind $= "fail")
      %ok = %words >= 2;
   else
      %ok = false;
   return %ok ? %kind : "";
}
