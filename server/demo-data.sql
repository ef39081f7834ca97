-- Demo data for the example server: a few parts, the assembly lines' list, and three
-- supervisors. The password of every supervisor is "vm1234" (stored as password_hash values).
-- E001 and E002 approve inspection values ("検査"), E001 and E003 assembly values ("組立").

INSERT INTO parts VALUES
 ('P-100','六角ボルト M6','SCM435','東邦精工','DW-1001','C','個','12.5','30','10','10','黒','亜鉛めっき','±0.05','29.95','30.05','A-01-3','東邦精工','7','焼入れ品'),
 ('P-200','フランジ 50A','SS400','北陸鋼材','DW-2040','A','個','850','120','120','16','灰','塗装','±0.2','119.8','120.2','B-04-1','北陸鋼材','14',''),
 ('P-300','シャフト φ20','S45C','東邦精工','DW-3007','B','本','420','200','20','20','銀','研磨','±0.01','199.99','200.01','A-02-7','中央機械','10','端面C0.5')
 ON DUPLICATE KEY UPDATE part_name = VALUES(part_name);

INSERT INTO listsrc VALUES
 ('LINES',1,'第1ライン'),('LINES',2,'第2ライン'),('LINES',3,'第3ライン'),('LINES',4,'検査 ライン')
 ON DUPLICATE KEY UPDATE item = VALUES(item);

INSERT INTO employees VALUES
 ('E001','山田太郎','$2y$10$js/AnWQ0IeODnm8ltYdC1.cGGgPHMfMlxKo/P.B9G19nsG13OEbiq'),
 ('E002','佐藤花子','$2y$10$js/AnWQ0IeODnm8ltYdC1.cGGgPHMfMlxKo/P.B9G19nsG13OEbiq'),
 ('E003','鈴木 一郎','$2y$10$js/AnWQ0IeODnm8ltYdC1.cGGgPHMfMlxKo/P.B9G19nsG13OEbiq')
 ON DUPLICATE KEY UPDATE emp_name = VALUES(emp_name);

INSERT INTO emp_jobs VALUES ('E001','組立'),('E001','検査'),('E002','検査'),('E003','組立')
 ON DUPLICATE KEY UPDATE job = VALUES(job);
