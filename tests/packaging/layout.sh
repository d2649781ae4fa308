# Shared by the packaging tests: what an installed inkan consists of, and how a failure is told.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The AppStream id that the build in folder $1 was configured with.
appstream_id() {
    sed -n 's/^INKAN_APPSTREAM_ID:STRING=//p' "$1/CMakeCache.txt"
}

# The folder of the program's PDF library, relative to the prefix, in the build in folder $1.
library_dir() {
    sed -n 's/^INKAN_PDF_LIBRARY_DIR:STRING=//p' "$1/CMakeCache.txt"
}

# The files of an installed inkan, relative to its prefix, sorted as `sort` sorts them: for the
# AppStream id $1, the PDF library's folder $2 and the icon sizes after them.
expected_files() {
    local id=$1 libdir=$2 size
    shift 2
    {
        echo bin/inkan
        echo "$libdir/libinkan_pdf.so"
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
