// The data validator over the bundled files with one replaced, and the text file beside.
#include "DataFiles.h"
#include "FuzzWorld.h"
#include "data/DataFiles.h"
#include "validate/DataSourcesLoader.h"
#include "validate/DataValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpWorld();
    fuzz::DataInput input;
    if (!fuzz::splitDataInput(data, size, input)) return 0;
    static const std::string texts = fuzz::sourceFile("res/text/en.json");
    DataSources sources;
    // The full set is rebuilt for each input, so nothing carries over. With a first byte of 10,
    // file 1 takes the input text and the other eight keep their bundled text.
    for (size_t f = 0; f < dataFiles().size(); ++f) {
        sources.files[dataFiles()[f].name] = f == input.file ? input.text : fuzz::bundledDataFiles()[f];
    }
    sources.textFile = texts;
    DataReport report = validateData(sources);
    // The formatted text is discarded; the call runs the message code on problems drawn from
    // fuzzed data.
    for (const DataProblem& problem : report.problems) formatProblem(problem);
    // The input text also goes to this reader directly, whichever file was picked.
    skeletonAnimationNames(input.text);
    return 0;
}
