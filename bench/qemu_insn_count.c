/* A QEMU TCG plugin that counts the guest instructions a program executes
 * and writes the count to a file when the program exits:
 *
 *   qemu-i386 -plugin ./libqemu_insn_count.so,out=COUNT_FILE PROGRAM
 *
 * Each translated block adds its instruction count to one counter, inline,
 * every time it runs (the program is single-threaded, so the non-atomic
 * add is exact). Built for the host by bench/count_i386.sh.
 *
 * Debian ships QEMU's plugin loader but not its header, qemu-plugin.h, so
 * the few parts of the plugin API used here are declared below from the API's
 * documentation (QEMU_PLUGIN_VERSION 1, QEMU 7.x). */
#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* --- The plugin API (QEMU's include/qemu/qemu-plugin.h), as much as used --- */
typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t; /* not read here */
struct qemu_plugin_tb;                  /* a block being translated */
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *tb, enum qemu_plugin_op op, void *ptr,
                                              uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void *userdata);
#define QEMU_PLUGIN_EXPORT __attribute__((visibility("default")))
QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;
/* --- end of the API --- */

static uint64_t executed;
static char count_file[4096];

static void on_translation(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
    (void)id;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, qemu_plugin_tb_n_insns(tb));
}

static void at_program_exit(qemu_plugin_id_t id, void *userdata) {
    (void)id;
    (void)userdata;
    FILE *file = fopen(count_file, "w");
    if (file == NULL) return;
    fprintf(file, "%" PRIu64 "\n", executed);
    fclose(file);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc, char **argv) {
    (void)info;
    for (int i = 0; i < argc; ++i) {
        if (strncmp(argv[i], "out=", 4) == 0) snprintf(count_file, sizeof count_file, "%s", argv[i] + 4);
    }
    if (count_file[0] == '\0') {
        fprintf(stderr, "qemu_insn_count: give the count file as out=FILE\n");
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translation);
    qemu_plugin_register_atexit_cb(id, at_program_exit, NULL);
    return 0;
}
