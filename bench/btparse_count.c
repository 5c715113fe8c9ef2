/* Reads a BibTeX file with libbtparse and counts its regular entries and the entries it found errors in:
   the reference reader of the BibTeX benchmark and of the check over the installed .bib files. */
#include <btparse.h>
#include <stdio.h>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        fprintf(stderr, "usage: btparse_count FILE.bib\n");
        return 2;
    }
    FILE* file = fopen(argv[1], "r");
    if (!file) {
        perror(argv[1]);
        return 2;
    }
    bt_initialize();
    bt_set_stringopts(BTE_REGULAR, BTO_MINIMAL);
    long entries = 0;
    long faulty = 0;
    boolean ok = 1;
    AST* entry;
    while ((entry = bt_parse_entry(file, argv[1], 0, &ok)) != NULL) {
        if (bt_entry_metatype(entry) == BTE_REGULAR)
            ++entries;
        if (!ok)
            ++faulty;
        bt_free_ast(entry);
    }
    bt_cleanup();
    fclose(file);
    printf("%ld entries, %ld with errors\n", entries, faulty);
    return 0;
}
