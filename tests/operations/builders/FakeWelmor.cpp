/// Answers with the second operand, and with its options in the two counts.
extern "C" [[gnu::visibility("default")]] int KEPPolyVisuIntersectOperFunction(void*, void* second, int firstOption,
                                                                               int secondOption, void** result,
                                                                               int* count, int* extra)
{
    *result = second;
    *count += firstOption;
    *extra = secondOption;
    return 1;
}
