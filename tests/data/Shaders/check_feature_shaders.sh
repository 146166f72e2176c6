#!/bin/sh
# The material feature shaders: vorsk-shader materials writes them beside a
# copy of data/Shaders and checks every program a material can get from them;
# then each one, expanded with the compile service's prelude, must pass
# glslangValidator for its stage (one run per stage over all of them).
#   check_feature_shaders.sh TOOL DATA GLSLANG WORK
set -e
tool=$1
data=$2
glslang=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cp -r "$data/Shaders" "$work/Shaders"
"$tool" materials "$work"
cd "$work/Shaders/Materials"
# The plainest material's passes: no feature at all.
for file in vs_Default.hlsl ps_Default.hlsl ps_Light1.hlsl ps_Light2.hlsl ps_Deferred.hlsl; do
  [ -f "$file" ] || { echo "$file is missing"; exit 1; }
done
mkdir -p "$work/vert" "$work/frag"
ls vs_*.hlsl ps_*.hlsl | xargs -P 4 -I {} sh -c '
  case $1 in vs_*) stage=vert ;; *) stage=frag ;; esac
  "$2" prelude "$3" "Shaders/Materials/$1" > "$3/$stage/$1.$stage" || exit 255
' check {} "$tool" "$work"
cd "$work"
for stage in vert frag; do
  "$glslang" -S $stage $stage/*.$stage > $stage.log || { grep -v '^$' $stage.log; exit 1; }
done
