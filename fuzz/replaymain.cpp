// Replays saved inputs through a fuzz target's entry function, so the test
// build keeps the seed corpus and every crash input ever found passing.
// Arguments: folders; the first (the seed corpus) must not be empty.

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QFile::decodeName(argv[i]));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        int inFolder = 0;
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            // Own copy of exactly the input's size, as libFuzzer hands it over.
            std::vector<uint8_t> input(bytes.begin(), bytes.end());
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++inFolder;
        }
        if (i == 1 && inFolder == 0) {
            std::fprintf(stderr, "no seed inputs in %s\n", argv[i]);
            return 1;
        }
        std::printf("%s: %d inputs\n", argv[i], inFolder);
        replayed += inFolder;
    }
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}
