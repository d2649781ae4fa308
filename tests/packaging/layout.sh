# Shared by the packaging tests: what an installed inkan consists of, and how a failure is told.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The AppStream id that the build in folder $1 was configured with.
appstream_id() {
    sed -n 's/^INKAN_APPSTREAM_ID:STRING=//p' "$1/CMakeCache.txt"
}

# The files of an installed inkan, relative to its prefix, sorted as `sort` sorts them: for the
# AppStream id $1 and the icon sizes after it.
expected_files() {
    local id=$1 size
    shift
    {
        echo bin/inkan
        echo share/applications/inkan.desktop
        for size in "$@"; do
            echo "share/icons/hicolor/${size}x${size}/apps/inkan.png"
        done
        echo share/man/man1/inkan.1.gz
        echo share/man/ja/man1/inkan.1.gz
        echo "share/metainfo/$id.metainfo.xml"
        echo share/doc/inkan/copyright
        echo share/doc/inkan/changelog.Debian.gz
        echo share/lintian/overrides/inkan
    } | sort
}

# Lists the regular files under a folder, relative to it, sorted.
files_under() {
    (cd "$1" && find . -type f -printf '%P\n' | sort)
}

# Fails unless the two sorted lists (as text) are equal, showing what differs.
same_files() {
    local what=$1 expected=$2 actual=$3
    if [[ "$expected" != "$actual" ]]; then
        diff <(echo "$expected") <(echo "$actual") >&2 || true
        fail "$what: the files differ from the expected layout (< expected, > found)"
    fi
}
