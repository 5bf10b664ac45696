# Shared by the scripts that take the console's pictures (sourced, with
# `here` set to the repository and `build` to the build folder).

build=$(cd "$build" && pwd)  # the pictures are taken from inside the root

# A fresh install root in `root`, laid out as an install lays it out (its
# files and data folders), removed when the script ends.
shot_root() {
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    cp -r "$here/installset/." "$root/"
    cp -r "$here/installset-defaults/." "$root/"
    sed -n 's#^ *\(Data/[^ )]*\).*#\1#p' "$here/foundation/data_folders.cmake" | (cd "$root" && xargs mkdir -p)
}

# take_shots PROGRAM: runs the picture program in the root under a virtual
# display (Xvfb), writing into docs/ (or $VV_SHOTS).
take_shots() {
    mkdir -p "$here/docs"
    (cd "$root" && XDG_CONFIG_HOME="$root/xdg" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x800x24" "$1" "${VV_SHOTS:-$here/docs}")
}
