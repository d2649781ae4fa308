# The loader of name lists: encoding detection and the whole-file decoding. Qt Core and ICU
# only; the fuzz targets build these files too.
set(INKAN_LOADER_SOURCES
  ByteShape.cpp ByteShape.h
  CheckCCode.cpp CheckCCode.h
  CodePageClassifier.cpp CodePageClassifier.h
  ListFile.cpp ListFile.h
  NameModel.cpp NameModel.h NameModelData.inc
  ReadError.cpp ReadError.h
  ShortListReadings.cpp ShortListReadings.h
  StrictConversion.cpp StrictConversion.h
  TextDecoder.cpp TextDecoder.h
  TextScan.cpp TextScan.h
  Utf8Garble.cpp Utf8Garble.h
  WholeFileDecoder.cpp WholeFileDecoder.h
)
