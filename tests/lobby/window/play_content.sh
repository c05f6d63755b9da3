# Sourced by the screen tests: play_content <content folder> <new folder> [unlocked]
# makes <new folder> the shipped content with tutorials and the prologue off
# (so the title hands over to the lobby), and with "unlocked" content locks
# off too; everything but the flags is linked, not copied.
play_content() {
  rm -rf "$2"
  mkdir -p "$2/GlobalData"
  for entry in "$1"/*; do
    name="$(basename "$entry")"
    [ "$name" = "GlobalData" ] || ln -s "$entry" "$2/$name"
  done
  cp "$1/GlobalData/Links.json" "$2/GlobalData/"
  locks=''
  [ "$3" = "unlocked" ] && locks='s/"IsContentLock": true/"IsContentLock": false/'
  sed -e 's/"IsShowTutorial": true/"IsShowTutorial": false/' -e 's/"IsShowPrologue": true/"IsShowPrologue": false/' \
    -e "$locks" "$1/GlobalData/GlobalData.json" >"$2/GlobalData/GlobalData.json"
}
